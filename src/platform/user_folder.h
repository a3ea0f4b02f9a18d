#pragma once

#include "base/file.h"

#include <string_view>

namespace korvo {

/// Without a final "/". The root stands in for a home that is not known.
Path userHomeFolder();

/// Where Korvo keeps what belongs to the user rather than to a working directory: "korvo" in the XDG
/// configuration folder. Created when it is missing.
Path userConfigFolder();

/// Keeps a user's other processes from holding the same name. It dies with its process, however that ends.
class InstanceLock {
public:
    explicit InstanceLock(std::string_view name);
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    /// Where there can be no lock at all, nobody else holds it either.
    bool heldByAnother() const { return heldByAnother_; }

private:
    int file_;
    bool heldByAnother_;
};

} // namespace korvo
