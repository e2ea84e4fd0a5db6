#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <string>
#include <string_view>
#include <vector>

namespace ostrinel {

// A file name as the file system spells it (the bytes the workflow and the engine
// take), from Qt's form, and back.
std::string ToFileName(const QString& path);
QString FromFileName(const std::string& name);

// The local files among dropped urls, in drop order; other urls are left out.
std::vector<std::string> DroppedFileNames(const QList<QUrl>& urls);

// Files named on the command line, each made absolute against the current folder.
std::vector<std::string> CommandLineFileNames(const QStringList& arguments);

// An open dialog's filter of "description|pattern" pairs, all separated by "|" (several
// patterns of a pair separated by ";"), in Qt's form: "description (patterns)" entries
// separated by ";;". A description that already ends with its pattern in parentheses
// keeps its own spelling of it.
QString QtNameFilter(std::string_view filter);

}  // namespace ostrinel
