// Opening a folder in the folder list the way the user does, for window tests on any file
// system: one double-click per level, from the entry that leads towards the folder.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <string>

#include "controls/DirectoryListBox.h"

inline void OpenFolder(DirectoryListBox& list, const std::string& path) {
    while (list.Directory() != path) {
        int row = list.Count() - 1;
        while (row >= 0 && !path.starts_with(list.EntryPath(row))) --row;
        ASSERT_GE(row, 0) << "no entry leads to " << path;
        list.scrollTo(list.model()->index(row, 0));
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.EntryRect(row).center());
    }
}
