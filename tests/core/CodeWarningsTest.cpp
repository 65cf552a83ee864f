// CodeWarnings: for each rule the smallest cheat that shows it and a near one that must not.
#include "codes/CodeWarnings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The cheats of the table stand in a game of this id, before a game of the next.
const zam::CheatPlace kPlace { "SLUS-01234", "SCPS-10056" };

std::vector<std::size_t> stepsMarked(std::string_view rule, const char* codes)
{
    std::vector<std::size_t> steps;
    for (const zam::CodeWarning& warning : zam::codeWarnings(zam::readCheatCodes(codes), kPlace))
        if (warning.rule == rule)
            steps.push_back(warning.step);
    return steps;
}

struct RuleCase {
    const char* rule;
    const char* shows; // a cheat that breaks the rule
    std::vector<std::size_t> marked; // the steps it marks
    const char* clean; // a near cheat that must not
};

const RuleCase kRules[] = {
    { "odd-address", "80012345 03E7", { 0 }, "80012344 03E7" },
    { "odd-address", "30012344 0001\r\n10012345 0001\r\n11012345 0001", { 1, 2 }, "30012345 0001\r\n20012345 0001" },
    { "odd-address", "D0012345 0001\r\n80012344 0001\r\nC0012345 0001", { 0, 2 }, "E0012345 0001\r\n80012344 0001" },
    // A copy's target is no 16-bit access; the repeated write of a repeater is.
    { "odd-address", "50000202 0000\r\n80012345 0001", { 1 }, "C2012344 0010\r\n80012345 0000" },
    { "outside-ram", "80800000 0001\r\n30FFFFFF 0001", { 0, 1 }, "807FFFFE 0001\r\nD0800000 0001\r\n30000000 0001" },
    { "outside-ram", "20900000 0001", { 0 }, "1F800130 0007" },
    // Reads too: codes that tell 2 MB from 8 MB mode test a mirror on purpose.
    { "ram-mirror", "80200000 0001\r\nE07FFFFF 0001\r\n30012344 0001", { 0, 1 },
        "801FFFFE 0001\r\n80800000 0001\r\n1F800130 0007\r\n50000202 0000\r\n80012344 0001" },
    // The game's own id and the next game's; an id's digits in an address after a type are common.
    { "id-like-line", "01234000 0000\r\n80012344 0000\r\n00000001 2340\r\n10056000 0000", { 0, 2, 3 },
        "80001234 0000\r\n10056001 0000\r\n00000000 0000\r\n00000000 FFFF" },
    { "scratchpad", "1F800400 0001", { 0 }, "1F8003FE 0001" },
    { "scratchpad", "1F700000 0001", { 0 }, "1F800000 0001" },
    { "dangling-conditional", "80012344 0001\r\nD0012344 0001", { 1 }, "D0012344 0001\r\n80012344 0001" },
    { "dangling-conditional", "E0012344 0001\r\n\r\n", { 0 }, "D4000000 FFFE\r\nD0012344 0001\r\n80012344 0001" },
    { "dangling-conditional", "D4000000 FFFE", { 0 }, "E0012344 0001\r\n30012344 0001" },
    { "unpaired-repeater", "50000202 0000\r\n10012344 0001", { 0 }, "50000202 0000\r\n80012344 0001" },
    { "unpaired-repeater", "80012344 0001\r\n50000202 0000", { 1 }, "50000201 0000\r\n30012344 0001" },
    { "unpaired-repeater", "50000201 0000\r\n80012344 0001", { 0 }, "50000A02 0000\r\n80012344 0001" },
    { "unpaired-copy", "C2012344 0010\r\n30012344 0000", { 0 }, "C2012344 0010\r\n80012344 0000" },
    { "unpaired-copy", "C2012344 0010", { 0 }, "80012344 0010" },
    { "8-bit-high-byte", "30012344 0105\r\nE0012344 1000\r\n20012344 0001", { 0, 1 },
        "30012344 0005\r\n80012344 0105\r\nC2012344 0105\r\n80012346 0000" },
};

TEST(CodeWarnings, EachRuleMarksWhatBreaksItAndNothingNear)
{
    for (const RuleCase& c : kRules) {
        SCOPED_TRACE(std::string(c.rule) + " on " + c.shows);
        EXPECT_EQ(stepsMarked(c.rule, c.shows), c.marked);
        EXPECT_TRUE(stepsMarked(c.rule, c.clean).empty()) << c.clean;
    }
}

TEST(CodeWarnings, EveryRuleIsNamedOnceAndTested)
{
    std::set<std::string_view> names;
    for (const zam::CodeRule& rule : zam::codeRules()) {
        EXPECT_TRUE(zam::findCodeRule(rule.name) == &rule) << rule.name;
        EXPECT_FALSE(rule.description.empty()) << rule.name;
        EXPECT_EQ(rule.marks != nullptr, rule.scope == zam::RuleScope::Cheat) << rule.name;
        // The rules over several cheats are the whole-file check's, and tested there.
        if (rule.marks)
            names.insert(rule.name);
    }
    std::set<std::string_view> tested;
    for (const RuleCase& c : kRules)
        tested.insert(c.rule);
    EXPECT_EQ(tested, names);
}

// The rules skip plain lines unasked, so none of them may ever mark one: every line of this list, in
// a cheat of its own and behind a conditional, at the edges of what each rule looks at.
TEST(CodeWarnings, NoRuleMarksAPlainLine)
{
    int plain = 0;
    for (const char* type : { "80", "30", "10", "11", "20", "21", "D0", "E0", "D4", "C0", "C2", "50", "1F", "00" })
        for (const char* address : { "012344", "012345", "1FFFFE", "1FFFFF", "200000", "7FFFFE", "800000", "FFFFFE",
                 "000000", "001234", "012340", "80012?" })
            for (const char* value : { "0001", "00FF", "0100", "FFFF", "0000", "1234", "00??" }) {
                const std::string line = std::string(type) + address + " " + value;
                for (const std::string& cheat : { line, "D0012344 0001\r\n" + line, line + "\r\n80012344 0001" }) {
                    const std::vector<zam::CodeStep> steps = zam::readCheatCodes(cheat);
                    for (std::size_t i = 0; i < steps.size(); ++i) {
                        if (!zam::plainStep(steps[i]))
                            continue;
                        ++plain;
                        for (const zam::CodeRule& rule : zam::codeRules())
                            EXPECT_FALSE(rule.marks && rule.marks(steps, i, kPlace)) << rule.name << " on " << cheat;
                    }
                }
            }
    EXPECT_GT(plain, 0);
}

TEST(CodeWarnings, WildCardsDecideNothing)
{
    EXPECT_TRUE(zam::codeWarnings(zam::readCheatCodes("8001234? 0001\r\n308????? 0001\r\n30012344 ??01\r\n"
                                                      "803????? 0001"))
                    .empty());
}

TEST(CodeWarnings, ACleanCheatHasNone)
{
    EXPECT_TRUE(zam::codeWarnings(zam::readCheatCodes("D00A1234 0005\r\n50000602 0000\r\n8003DA7E 0101\r\n"
                                                      "C207AF9C 0010\r\n8009A29C 0000\r\n1F800130 0007\r\n"
                                                      "C005B1C8 0F00\r\n8005FA1C 000D\r\n00000000 FFFF"),
        kPlace)
                    .empty());
}

} // namespace
