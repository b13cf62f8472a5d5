#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace folvane {

// The names that a text typed into the open dialog's name box stands for, in the order typed.
//
// The whole text is one name when it names an existing file or folder (`exists` answers for a
// name as typed). Otherwise the text is read as the list the dialog writes itself, "one" "two"
// ..., names parted by spaces:
// - a name in quotes ends at the first quote that is followed by a space or the end of the text
//   and after which the rest still reads as such a list, so a name may hold quotes and spaces;
// - text outside quotes is a name as well, up to the spaces before the next quote;
// - quotes come off a name only in such pairs: a quote that opens a name and finds no partner
//   stays in it, and the name runs to the end of the text;
// - empty names, "" or a lone quote at the end, are none.
// A text that does not read so, because text outside quotes runs into a quote (quo"te.pdf), is
// one name as typed, and so is a text without quotes. Nothing is dropped or changed that could
// make a name stand for a file the user did not name: a name that does not exist stays as it is,
// for the dialog to refuse.
QStringList typedNames(const QString& typed, const std::function<bool(const QString&)>& exists);

} // namespace folvane
