// CodeWarnings: what is likely wrong in a cheat's codes although the entry checks let it pass.
// A warning never stops an edit; each rule has a short stable name and one line on what it finds.
#pragma once

#include "codes/CodeReader.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace zam {

struct CodeWarning {
    std::string_view rule; // the name of its rule in codeRules()
    std::size_t step = 0; // the step of the cheat it marks

    bool operator==(const CodeWarning&) const = default;
};

struct CodeRule {
    std::string_view name;
    std::string_view description;
    // The steps of the cheat that break the rule, in order.
    std::vector<std::size_t> (*find)(const std::vector<CodeStep>& steps);
};

// Every rule, in the order their warnings are listed.
const std::vector<CodeRule>& codeRules();

// The warnings of every rule over the cheat, rule by rule.
std::vector<CodeWarning> codeWarnings(const std::vector<CodeStep>& steps);

} // namespace zam
