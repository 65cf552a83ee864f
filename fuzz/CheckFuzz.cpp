// A whole database text of arbitrary bytes: the whole-file check must report exactly the cheats
// that decoding every listed record and running it through the entry checks refuses, and those
// that the window cannot select.
#include "CheckAgreement.h"
#include "FuzzCheck.h"

#include "validate/DatabaseCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(zam::test_support::entryProblemsReported(zam::checkDatabase(text))
        == zam::test_support::entryProblemsByDecoding(text));
    return 0;
}
