// The shell launcher on freedesktop desktops: the default handler through a detached xdg-open.
#include "links/shell_open.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include <optional>

namespace brolvent {
namespace {

// The Windows shell's return values this launcher reproduces.
constexpr int out_of_resources = 0;
constexpr int file_not_found = 2;
constexpr int path_not_found = 3;
constexpr int no_association = 31;
constexpr int started = 33; // any value above 32

bool is_ascii_letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The scheme of an address ("https", "mailto", "file"), or empty for a path.
// A single letter before ':' is taken as part of a file name, not a scheme, so
// a Windows-style "C:..." stays a path.
std::string_view url_scheme(std::string_view item)
{
    const auto colon = item.find(':');
    if (colon == std::string_view::npos || colon < 2 || !is_ascii_letter(item[0]))
        return {};
    for (const char c : item.substr(1, colon - 1)) {
        if (!is_ascii_letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return {};
    }
    return item.substr(0, colon);
}

bool is_file_scheme(std::string_view scheme)
{
    constexpr std::string_view file = "file";
    if (scheme.size() != file.size())
        return false;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if ((scheme[i] | 0x20) != file[i]) // ASCII lower case
            return false;
    }
    return true;
}

// The shell's answer for a local path that cannot be opened, before anything is
// started: 2 when only the file is missing, 3 when its folder is missing too.
std::optional<int> missing_path_code(const QString& path)
{
    if (path.isEmpty())
        return file_not_found;
    const QFileInfo info(path);
    if (info.exists())
        return std::nullopt;
    return QFileInfo(info.absolutePath()).isDir() ? file_not_found : path_not_found;
}

} // namespace

std::string shell_open(std::string_view file, int /*show_cmd: xdg-open takes no window state*/)
{
    const std::string_view item = file.substr(0, file.find('\0'));
    const std::string_view scheme = url_scheme(item);
    QString argument = QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()));

    if (scheme.empty()) {
        const QString path = QFile::decodeName(QByteArray(item.data(), static_cast<qsizetype>(item.size())));
        if (const auto code = missing_path_code(path))
            return shell_result_text(*code, false);
        // Absolute, so that a name starting with '-' cannot read as an option
        // and the opener does not depend on the working folder.
        argument = QDir::current().absoluteFilePath(path);
    } else if (is_file_scheme(scheme)) {
        const QUrl url(argument);
        if (url.isLocalFile() && url.host().isEmpty()) {
            if (const auto code = missing_path_code(url.toLocalFile()))
                return shell_result_text(*code, false);
        }
    }

    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return shell_result_text(no_association, false);

    // Its own session, reparented away from this process: a slow browser never
    // blocks the caller and leaves no child to reap. The item is one argument,
    // never part of a command line.
    QProcess process;
    process.setProgram(opener);
    process.setArguments({argument});
    process.setStandardInputFile(QProcess::nullDevice());
    return shell_result_text(process.startDetached() ? started : out_of_resources, false);
}

} // namespace brolvent
