// The driven sessions of a filter-host fake by the connection handle the filter is given, so
// that its entries act on the session behind a handle.
#pragma once

#include <map>
#include <mutex>

#include "framework/host/FilterDescriptors.h"

namespace qnd {

template <class Session>
class AttachedSessions {
  public:
    void Attach(Session& session) {
        const std::lock_guard lock(mutex_);
        sessions_[session.Record()] = &session;
    }
    void Detach(Session& session) {
        const std::lock_guard lock(mutex_);
        sessions_.erase(session.Record());
    }
    // The session behind the handle, or null.
    Session* Find(FilterConnection connection) const {
        const std::lock_guard lock(mutex_);
        const auto found = sessions_.find(connection);
        return found == sessions_.end() ? nullptr : found->second;
    }

  private:
    mutable std::mutex mutex_;
    std::map<FilterConnection, Session*> sessions_;
};

}  // namespace qnd
