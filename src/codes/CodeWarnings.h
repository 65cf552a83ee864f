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

// Where a cheat stands, for the rules that compare its lines with the game's header: the disc id of
// its game and of the game after it in the file (empty where unknown).
struct CheatPlace {
    std::string_view id;
    std::string_view nextId;
};

// A note is worth a look but usually meant; a warning is likely wrong.
enum class RuleLevel { Warning, Note };

// What a rule looks at: a cheat's lines (run by codeWarnings), the cheats of one game or the games of
// a whole file (run by the whole-file check, which sees them).
enum class RuleScope { Cheat, Game, File };

struct CodeRule {
    std::string_view name;
    std::string_view description;
    RuleLevel level = RuleLevel::Warning;
    RuleScope scope = RuleScope::Cheat;
    // For a cheat rule: the steps of the cheat that break it, in order. Null for the others.
    std::vector<std::size_t> (*find)(const std::vector<CodeStep>& steps, const CheatPlace& place) = nullptr;
};

// Every rule, in the order their warnings are listed.
const std::vector<CodeRule>& codeRules();

// The rule of that name, or null.
const CodeRule* findCodeRule(std::string_view name);

// The warnings of every cheat rule over the cheat, rule by rule.
std::vector<CodeWarning> codeWarnings(const std::vector<CodeStep>& steps, const CheatPlace& place = {});

} // namespace zam
