// CodeWarnings: what is likely wrong in a cheat's codes although the entry checks let it pass.
// A warning never stops an edit; each rule has a short stable name and one line on what it finds.
#pragma once

#include "codes/CodeReader.h"

#include <cstddef>
#include <span>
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
    // For a cheat rule: whether steps[index] of a cheat breaks it. Null for the others.
    bool (*marks)(std::span<const CodeStep> steps, std::size_t index, const CheatPlace& place) = nullptr;
};

// Every rule, in the order their warnings are listed.
const std::vector<CodeRule>& codeRules();

// The rule of that name, or null.
const CodeRule* findCodeRule(std::string_view name);

// A line that no cheat rule can mark, whatever lines stand around it: a write into the first 2 MB,
// a word at an even address, a byte with no high byte, no wild card, no part of a two-line code,
// and digits that cannot be an id's. Most lines of real lists are such, and the rules skip them.
bool plainStep(const CodeStep& step);

// Calls found(rule, step) for each cheat rule that marks a step, step by step and on each step rule
// by rule; plain steps are skipped.
template <class Found> void forEachCodeWarning(std::span<const CodeStep> steps, const CheatPlace& place, Found found)
{
    const std::vector<CodeRule>& rules = codeRules();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (plainStep(steps[i]))
            continue;
        for (const CodeRule& rule : rules)
            if (rule.marks && rule.marks(steps, i, place))
                found(rule, i);
    }
}

// The warnings of every cheat rule over the cheat, in the order of forEachCodeWarning.
std::vector<CodeWarning> codeWarnings(std::span<const CodeStep> steps, const CheatPlace& place = {});

} // namespace zam
