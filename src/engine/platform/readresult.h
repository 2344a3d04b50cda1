#pragma once
// What a reader of outside files tells its caller: a status, the byte offset in the file where
// the problem was found (where one applies) and a sentence saying what was wrong. It converts to
// true only when the read succeeded, so `if (!result)` reads as it should. Each reader names its
// own statuses; `ok` is the one that means success.
#include <cstdint>
#include <string>
#include <utility>

namespace platform {

template <typename Status, Status ok = Status::Ok>
struct ReadResult {
    static constexpr int64_t kNoOffset = -1;

    Status status = ok;
    int64_t offset = kNoOffset;
    std::string message; // empty on success

    explicit operator bool() const { return status == ok; }

    static ReadResult failure(Status status, std::string message, int64_t offset = kNoOffset)
    {
        return {status, offset, std::move(message)};
    }
};

}
