#pragma once

#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/registry.h"

namespace st {

/// One row of an ExcelData table: its cells.
struct RowData {
    std::vector<std::string> DataList;
};

}  // namespace st

namespace eng {

/// A row in content: {"DataList": ["a", "b"]}.
template <>
struct FieldCodec<st::RowData> {
    static bool read(const nlohmann::json& v, st::RowData& out, LoadContext& ctx) {
        if (!v.is_object() || v.size() != 1 || !v.contains("DataList"))
            return codec_detail::expected(ctx, "a row {\"DataList\": [...]}", v);
        return FieldCodec<std::vector<std::string>>::read(v["DataList"], out.DataList, ctx);
    }
    static nlohmann::json write(const st::RowData& v, SaveContext& ctx) {
        return {{"DataList", FieldCodec<std::vector<std::string>>::write(v.DataList, ctx)}};
    }
};

}  // namespace eng

namespace st {

/// A table of text cells, as a settings asset: {"kind": "settings", "type": "ExcelData",
/// "RowDataList": [{"DataList": ["a", "b"]}, ...]}.
class ExcelData : public eng::SettingsAsset {
public:
    std::vector<RowData> RowDataList;

    /// The cell at `columnNo` of every row, in row order; "" for a row without that cell, so the
    /// result always has one entry per row.
    std::vector<std::string> GetColumnDataList(int columnNo) const;

    static void reflect(eng::FieldBinder<ExcelData>& f);
};

}  // namespace st
