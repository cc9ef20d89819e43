// Scripted input (--input) from any bytes.
#include "platform/input/input_script.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    platform::InputScript script;
    (void)script.Parse(fuzz::Text(data, size), "input.json");
    return 0;
}
