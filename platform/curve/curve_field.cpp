#include "platform/curve/curve_field.h"

#include "platform/core/log.h"

namespace platform {

void FieldCodec<Curve>::Read(const nlohmann::json& j, Curve& v, ReadContext&) {
    // FromJson logs its own message; the loader reports the field by throwing.
    size_t before = Log::Entries().size();
    if (Curve::FromJson(j, v, "curve")) return;
    std::string why = Log::Entries().size() > before ? Log::Entries().back().message : "bad curve";
    throw FieldError(why);
}

}  // namespace platform
