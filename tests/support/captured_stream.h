// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What work writes on one of the process's standard streams, captured through a temporary file.

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace orvoca::test {

// stream and fd name the same stream: stdout with STDOUT_FILENO, or stderr with STDERR_FILENO.
inline std::string capturedStream(FILE* stream, int fd, const std::function<void()>& work) {
    std::fflush(stream);
    FILE* capture = std::tmpfile();
    const int saved = dup(fd);
    dup2(fileno(capture), fd);
    work();
    std::fflush(stream);
    dup2(saved, fd);
    close(saved);
    std::string text;
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;) text += static_cast<char>(c);
    std::fclose(capture);
    return text;
}

inline std::string standardErrorOf(const std::function<void()>& work) {
    return capturedStream(stderr, STDERR_FILENO, work);
}

inline std::string standardOutputOf(const std::function<void()>& work) {
    return capturedStream(stdout, STDOUT_FILENO, work);
}

}  // namespace orvoca::test
