#pragma once

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <vector>

namespace folvane::testing {

// The user and group "nobody": an ordinary user that every system has.
constexpr uid_t kNobody = 65534;

// Root passes every permission check; for as long as this lives the process has the rights of
// the ordinary user "nobody" instead: as its real and effective user, so that access() answers
// for it too, and without root's groups. Root stays the saved user, which takes the process
// back to the ids and groups it had. A process that is not root keeps its own rights. A test
// asserts ordinary() before it relies on them.
class AsOrdinaryUser {
public:
    AsOrdinaryUser()
    {
        if (::geteuid() != 0)
            return;
        ::getresuid(&user_.real, &user_.effective, &user_.saved);
        ::getresgid(&group_.real, &group_.effective, &group_.saved);
        groups_.resize(static_cast<std::size_t>(::getgroups(0, nullptr)));
        groups_.resize(static_cast<std::size_t>(::getgroups(static_cast<int>(groups_.size()), groups_.data())));
        dropped_ = true;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, group_.saved) != 0 ||
            ::setresuid(kNobody, kNobody, 0) != 0)
            restore();
    }
    ~AsOrdinaryUser() { restore(); }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    bool ordinary() const { return ::geteuid() != 0; }

private:
    template <typename Id>
    struct Ids {
        Id real = 0;
        Id effective = 0;
        Id saved = 0;
    };

    void restore()
    {
        if (!dropped_)
            return;
        dropped_ = false;
        // The user first: only root may set the groups.
        [[maybe_unused]] const int user = ::setresuid(user_.real, user_.effective, user_.saved);
        [[maybe_unused]] const int group = ::setresgid(group_.real, group_.effective, group_.saved);
        [[maybe_unused]] const int groups = ::setgroups(groups_.size(), groups_.data());
    }

    Ids<uid_t> user_;
    Ids<gid_t> group_;
    std::vector<gid_t> groups_;
    bool dropped_ = false;
};

} // namespace folvane::testing
