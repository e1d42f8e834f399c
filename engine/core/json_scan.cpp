/*
 * Checks the shape of JSON text without building a value from it. scanJson hands the parser a
 * handler whose callbacks track the open objects and lists and write the first fault into the
 * result. A fault does not stop the parse, so a later syntax error is still found; only such an
 * error ends the pass early.
 */
#include "engine/core/json_scan.h"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace eng {

namespace {

using nlohmann::json;

class ScanHandler {
public:
    ScanHandler(const JsonScanLimits& limits, JsonScan& out) : limits_(limits), out_(out) {}

    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(json::number_integer_t) { return value(); }
    bool number_unsigned(json::number_unsigned_t) { return value(); }
    bool number_float(json::number_float_t, const json::string_t&) { return value(); }
    bool string(json::string_t&) { return value(); }
    bool binary(json::binary_t&) { return value(); }

    bool start_object(std::size_t) {
        // Checked before the depth grows, so a container counts at its parent's depth: with
        // maxDepth 1, {"a":[]} passes, but the 1 in {"a":[1]} lies at depth 2 and is TooDeep.
        value();
        depth_++;
        // Lists push no set, so the last set belongs to the innermost open object.
        if (limits_.refuseRepeatedKeys) keys_.emplace_back();
        return true;
    }
    bool end_object() {
        depth_--;
        if (limits_.refuseRepeatedKeys) keys_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        value();
        depth_++;
        return true;
    }
    bool end_array() {
        depth_--;
        return true;
    }

    bool key(json::string_t& name) {
        if (depth_ == 1) entry_ = name;
        if (out_.fault != JsonScan::Fault::None) return true;
        if (depth_ > limits_.maxDepth) {
            out_.fault = JsonScan::Fault::TooDeep;
        } else if (limits_.refuseRepeatedKeys && !keys_.back().insert(name).second) {
            // In {"a":{"b":1,"b":2}} the second "b" fails to insert at depth 2, so topLevel is
            // false and entry is "a".
            out_.fault = JsonScan::Fault::RepeatedKey;
            out_.key = name;
            out_.topLevel = depth_ == 1;
            out_.entry = entry_;
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        out_.malformed = e.what();
        return false;
    }

private:
    bool value() {
        if (out_.fault == JsonScan::Fault::None && depth_ > limits_.maxDepth)
            out_.fault = JsonScan::Fault::TooDeep;
        return true;
    }

    const JsonScanLimits& limits_;
    JsonScan& out_;
    int depth_ = 0;                            // objects and lists open
    std::vector<std::set<std::string>> keys_;  // of each object open, when repeats are refused
    std::string entry_;                        // the top-level key read last
};

}  // namespace

JsonScan scanJson(std::string_view text, const JsonScanLimits& limits) {
    JsonScan out;
    ScanHandler handler(limits, out);
    json::sax_parse(text, &handler);
    return out;
}

}  // namespace eng
