#include "engine/assets/registry.h"

#include <algorithm>

namespace eng {

TypeInfo& ComponentRegistry::insert(const std::string& name, std::type_index type) {
    auto info = std::make_unique<TypeInfo>(TypeInfo{name, type, nullptr, nullptr, {}});
    TypeInfo& ref = *info;
    byName_[name] = std::move(info);
    byType_[type] = &ref;
    return ref;
}

const TypeInfo* ComponentRegistry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* ComponentRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [n, i] : byName_) out.push_back(n);
    return out;
}

bool ComponentRegistry::readFields(const TypeInfo& info, void* instance, const nlohmann::json& fields,
                                   const std::vector<std::string>& reserved, LoadContext& ctx) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        const FieldInfo* field = info.field(key);
        if (!field) return ctx.fail("field '" + key + "': " + info.name + " has no such field");
        if (!field->read(instance, it.value(), ctx)) {
            ctx.error = "field '" + key + "': " + ctx.error;
            return false;
        }
    }
    return true;
}

nlohmann::json ComponentRegistry::writeFields(const TypeInfo& info, const void* instance, SaveContext& ctx) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& f : info.fields) out[f.name] = f.write(instance, ctx);
    return out;
}

}  // namespace eng
