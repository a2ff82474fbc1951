/*
 * Writes a whole file or nothing: the data goes to "<path>.tmp" in a loop that retries interrupted
 * writes, is flushed with fsync, closed and renamed over path, and any failure removes the
 * temporary file. Errors come back as strerror text, empty on success.
 */
#include "writefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace trvtools {

std::string WriteWholeFile(const std::string &path, const std::string &data)
{
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::strerror(errno);
    std::string reason;
    for (size_t done = 0; done < data.size() && reason.empty();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR)
            reason = std::strerror(errno);
    }
    if (reason.empty() && ::fsync(fd) != 0)
        reason = std::strerror(errno);
    // Close runs even after an earlier failure, but only the first error is reported.
    if (::close(fd) != 0 && reason.empty())
        reason = std::strerror(errno);
    if (reason.empty() && std::rename(temporary.c_str(), path.c_str()) != 0)
        reason = std::strerror(errno);
    if (!reason.empty())
        std::remove(temporary.c_str());
    return reason;
}

std::string WriteLines(const std::string &path, const std::vector<std::string> &lines)
{
    std::string data;
    // Every line gets CR LF, so an empty list writes an empty file.
    for (const auto &line : lines)
        data += line + "\r\n";
    return WriteWholeFile(path, data);
}

} // namespace trvtools
