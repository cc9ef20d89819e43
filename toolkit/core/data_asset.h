#pragma once
// Data assets: JSON files of fields (level packs, scene groups, build
// information), read through the same field declarations as components.
// Each file is loaded once and shared; a field of type std::shared_ptr<T>
// (T a DataAsset) is written in files as the asset's path, or null.
//
//   { "type": "SceneData", "_isCore": true, "_scenes": [{"_scenePath": "scenes/game"}] }
//
// "type" is optional; when present it must name the class being loaded.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/scene/field_visitor.h"

namespace Orvane::Core {

class DataAsset {
public:
    virtual ~DataAsset() = default;
    virtual void VisitFields(platform::FieldVisitor&) {}
    // The file it was loaded from; "" for one made in code.
    const std::string& AssetPath() const { return _assetPath; }

private:
    friend class DataAssets;
    std::string _assetPath;
};

class DataAssets {
public:
    // The asset at `path`, loaded on first use; null with `error` naming the
    // file, the field and the problem when it cannot be read.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path, std::string* error = nullptr) {
        static_assert(std::is_base_of_v<DataAsset, T>);
        auto any = LoadAny(path, typeid(T), [] { return std::make_shared<T>(); }, error);
        return std::static_pointer_cast<T>(any);
    }
    // Forgets every loaded asset (tests; assets held elsewhere stay alive).
    static void Clear();

private:
    static std::shared_ptr<DataAsset> LoadAny(const std::string& path, const std::type_info& type,
                                              const std::function<std::shared_ptr<DataAsset>()>& make,
                                              std::string* error);
};

}  // namespace Orvane::Core

namespace platform {

template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Orvane::Core::DataAsset, T>>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<T>& v, ReadContext&) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) detail::FieldTypeError("the path of a data asset or null", j);
        std::string error;
        auto asset = Orvane::Core::DataAssets::Load<T>(j.get<std::string>(), &error);
        if (!asset) throw FieldError(error);
        v = std::move(asset);
    }
    static nlohmann::json Write(const std::shared_ptr<T>& v) {
        if (!v) return nullptr;
        return v->AssetPath();
    }
};

}  // namespace platform
