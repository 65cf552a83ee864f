// A whole database text of arbitrary bytes: the whole-file check must report exactly the cheats
// that decoding every listed record and running it through the entry checks refuses, and those
// that the window cannot select, and the same when its games are read in chunks.
#include "CheckAgreement.h"
#include "FuzzCheck.h"

#include "validate/DatabaseCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<zam::CheckProblem> problems = zam::checkDatabase(text);
    FUZZ_CHECK(zam::test_support::entryProblemsReported(problems) == zam::test_support::entryProblemsByDecoding(text));
    // Its games split into chunks read on threads of their own: the same problems in the same order.
    FUZZ_CHECK(zam::checkDatabase(text, 4) == problems);
    return 0;
}
