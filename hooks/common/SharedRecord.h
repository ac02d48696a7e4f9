#pragma once
// A small named record in POSIX shared memory, the state a hook library shares with
// whoever looks it up by name. Creation is exclusive: while one holder lives, nobody else
// can create a record of that name, and only one hook of a kind runs per user. The creator
// holds a lock on the record for its life and removes the name on release, so a record
// left behind by a crashed holder is taken over by the next creator.
//
// Names are per user ("/<name>.<uid>", mode 0600): one user can neither read another's
// record nor block their hooks. All operations report failure by their result.

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace vthooks {

class SharedRecord {
public:
    SharedRecord() = default;
    SharedRecord(const SharedRecord&) = delete;
    SharedRecord& operator=(const SharedRecord&) = delete;
    ~SharedRecord();

    // The system name of a record for the calling user.
    static std::string NameFor(const char* recordName);

    // Creates the record zero-filled with `size` bytes; false when a live holder (in this or
    // another process) has it, or on any other failure.
    bool Create(const std::string& name, uint32_t size);
    // Opens an existing record; false when there is none.
    bool Open(const std::string& name);
    // Maps the whole record; null on failure or without a handle.
    uint8_t* Map();
    // Unmaps the view; false when none is mapped.
    bool Unmap();
    // Closes the handle; the creator removes the name first. False when none is held.
    bool Close();

    bool HasHandle() const { return fd_ >= 0; }
    uint8_t* View() const { return view_; }
    uint32_t Size() const { return size_; }

private:
    int fd_ = -1;
    uint8_t* view_ = nullptr;
    uint32_t size_ = 0;
    size_t viewLength_ = 0;
    bool created_ = false;
    pid_t creator_ = 0;
    std::string name_;
};

}  // namespace vthooks
