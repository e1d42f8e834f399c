/*
 * Keeps the table of content types and moves whole sets of fields between JSON and instances.
 * Entries are owned by the name map, while the type map holds plain pointers to them for lookups
 * that start from a live object. Types have to be registered before content naming them is read,
 * and the per-field work is left to the closures stored in each entry.
 */
#include "engine/assets/registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/log.h"

namespace eng {

TypeInfo* ComponentRegistry::insert(const std::string& name, std::type_index type) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        // Replacing the entry would leave the type index pointing at freed memory, and content
        // written for the first class would build the second.
        if (it->second->type != type)
            Log::error("Content type '" + name +
                       "' is already registered to another class; the second registration is ignored");
        return nullptr;
    }
    // The creators start null and the field list empty; add or addSettings fills in one creator
    // and binds the fields. The heap allocation keeps the entry's address fixed, so raw stays
    // valid after the move into byName_.
    auto info = std::make_unique<TypeInfo>(TypeInfo{name, type, nullptr, nullptr, {}});
    TypeInfo* raw = info.get();
    byName_.emplace(name, std::move(info));
    // A class registered under two names has two entries, and lookup by type yields the later one.
    byType_[type] = raw;
    return raw;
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

// typeid on a reference to a polymorphic object gives its dynamic class. If demangling fails, the
// raw type name is used. Only a "::" before the first '<' is cut at, so "a::Box<b::Item>" becomes
// "Box<b::Item>".
std::string ComponentRegistry::nameOf(const Component& component) const {
    const std::type_info& type = typeid(component);
    if (const TypeInfo* info = find(std::type_index(type))) return info->name;
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    // The demangler allocates its result with malloc, so it is released with free; a null pointer
    // is allowed.
    std::free(readable);
    // "st::MainManager" reads as the class the game code names.
    if (auto angle = name.find('<'); name.rfind("::", angle) != std::string::npos)
        name.erase(0, name.rfind("::", angle) + 2);
    return name;
}

// Walks the keys present in the JSON, so fields left out keep the values the instance already has.
// It stops at the first failure, with earlier fields already set.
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
    // Starting from an object makes a type without fields give {} and not null.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& f : info.fields) out[f.name] = f.write(instance, ctx);
    return out;
}

}  // namespace eng
