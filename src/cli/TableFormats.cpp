#include "TableFormats.h"

#include "CsvTable.h"
#include "ExportTable.h"
#include "JsonTable.h"

namespace {

template <class Format>
std::unique_ptr<TableFormat> Make(const TableSetting& setting) {
    return std::make_unique<Format>(setting);
}

constexpr FormatEntry kFormats[] = {
    {"export", &Make<ExportTable>},
    {"csv", &Make<CsvTable>, true},
    {"json", &Make<JsonTable>, true},
};

}  // namespace

const FormatEntry* FindTableFormat(std::string_view name) {
    for (const FormatEntry& format : kFormats) {
        if (format.Name == name) return &format;
    }
    return nullptr;
}

std::string TableFormatNames() {
    std::string names;
    for (const FormatEntry& format : kFormats) {
        if (!names.empty()) names += ", ";
        names += format.Name;
    }
    return names;
}
