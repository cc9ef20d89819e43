// The localization table (CSV) from any bytes.
#include "platform/services/localization.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    platform::Localization table;
    if (table.LoadFromText(fuzz::Text(data, size), "terms.csv")) (void)table.GetTranslation("Play");
    return 0;
}
