/*
 * Loads JSON data assets once per path, checks them strictly against the fields their class
 * declares, and shares the result. LoadAny tries the cache, then the set of paths being read, and
 * only then reads the file and has ReadFields fill a new object. A field naming another asset
 * enters LoadAny again through its codec, inside the outer load. Only a fully read asset is
 * cached, so a failed path is read again on the next request.
 */
#include "toolkit/core/data_asset.h"

#include <map>
#include <set>

#include "platform/core/assets.h"
#include "toolkit/core/type_name.h"

namespace Orvane::Core {
namespace {

struct Entry {
    std::shared_ptr<DataAsset> asset;
    const std::type_info* type;
};
std::map<std::string, Entry>& Cache() {
    static std::map<std::string, Entry> cache;
    return cache;
}
// Paths being read right now: an asset that names itself, directly or not, is refused.
std::set<std::string>& Reading() {
    static std::set<std::string> reading;
    return reading;
}

std::string ShortName(const std::type_info& type) {
    std::string full = FullTypeName(type);
    size_t dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

bool ReadFields(const std::string& path, const nlohmann::json& doc, DataAsset& asset, const std::string& typeName,
                std::string* error) {
    if (!doc.is_object()) return Fail(error, path + ": expected an object of fields");
    if (auto it = doc.find("type"); it != doc.end() && (!it->is_string() || *it != typeName))
        return Fail(error, path + ": type: this file is a " + it->dump() + ", expected \"" + typeName + "\"");

    // A first VisitFields pass only collects names, so a misspelled key is reported and not
    // silently ignored before the second pass reads values.
    auto names = platform::FieldVisitor::Names();
    asset.VisitFields(names);
    std::set<std::string> known(names.FieldNames().begin(), names.FieldNames().end());
    for (auto& [key, value] : doc.items())
        if (key != "type" && !known.count(key))
            return Fail(error, path + ": " + key + ": no such field on " + typeName);

    platform::ReadContext ctx;
    ctx.file = path;
    ctx.defer = [](int64_t, std::function<bool(platform::Object*)>, std::string) {
        throw platform::FieldError("a data asset cannot refer to scene objects");
    };
    auto reader = platform::FieldVisitor::Reader(doc, ctx);
    try {
        asset.VisitFields(reader);
    } catch (const std::exception& e) {
        return Fail(error, path + ": " + reader.CurrentField() + ": " + e.what());
    }
    return true;
}

}  // namespace

std::shared_ptr<DataAsset> DataAssets::LoadAny(const std::string& path, const std::type_info& type,
                                               const std::function<std::shared_ptr<DataAsset>()>& make,
                                               std::string* error) {
    const std::string typeName = ShortName(type);
    if (auto it = Cache().find(path); it != Cache().end()) {
        // Load casts the result statically, so a cached asset of another class must be refused.
        // The match is exact: asking for a base class of the cached type fails too.
        if (*it->second.type == type) return it->second.asset;
        Fail(error, path + ": is a " + ShortName(*it->second.type) + ", not a " + typeName);
        return nullptr;
    }
    // If a names b and b names a, loading a puts both in the set; the request for a from b then
    // stops here and does not recurse without end.
    if (Reading().count(path)) {
        Fail(error, path + ": refers back to itself");
        return nullptr;
    }
    std::string readError;
    auto doc = platform::Assets::ReadJson(path, &readError);
    if (!doc) {
        Fail(error, readError);
        return nullptr;
    }
    std::shared_ptr<DataAsset> asset = make();
    asset->_assetPath = path;
    Reading().insert(path);
    bool ok = ReadFields(path, *doc, *asset, typeName, error);
    // Erased before the result is tested, so a failed path does not stay marked as being read.
    Reading().erase(path);
    if (!ok) return nullptr;
    Cache()[path] = {asset, &type};
    return asset;
}

void DataAssets::Clear() { Cache().clear(); }

}  // namespace Orvane::Core
