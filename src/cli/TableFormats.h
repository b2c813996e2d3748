// The formats of the report commands' table, by the name --format takes ("export" when none is
// given). A format is one line of the list in TableFormats.cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "TableFormat.h"

using MakeTableFormat = std::unique_ptr<TableFormat> (*)(const TableSetting& setting);

struct FormatEntry {
    std::string_view Name;
    MakeTableFormat Make;
    bool Streams = false;  // it writes into the table's file itself (TableSetting::Table)
};

// The format named `name`; nothing when there is none of that name.
const FormatEntry* FindTableFormat(std::string_view name);
// The names, in the list's order: "export, csv, json".
std::string TableFormatNames();
