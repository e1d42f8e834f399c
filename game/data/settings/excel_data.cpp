/*
 * Picks one column out of a table of text cells and names the field that content fills.
 */
#include "game/data/settings/excel_data.h"

namespace st {

std::vector<std::string> ExcelData::GetColumnDataList(int columnNo) const {
    std::vector<std::string> column;
    column.reserve(RowDataList.size());
    for (const RowData& row : RowDataList) {
        // Rows may differ in length: with rows {a, b} and {c}, column 1 gives {"b", ""}. A
        // negative number gives all blanks.
        bool has = columnNo >= 0 && static_cast<std::size_t>(columnNo) < row.DataList.size();
        column.push_back(has ? row.DataList[static_cast<std::size_t>(columnNo)] : std::string());
    }
    return column;
}

void ExcelData::reflect(eng::FieldBinder<ExcelData>& f) { f.field("RowDataList", &ExcelData::RowDataList); }

}  // namespace st
