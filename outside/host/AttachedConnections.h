// The connections a filter-host fake plays itself, by the record the filter is handed: the
// entries act on them and only record calls on any other handle.
#pragma once

#include <map>
#include <mutex>
#include <shared_mutex>

#include "framework/host/FilterDescriptors.h"

namespace qnd {

template <class Connection>
class AttachedConnections {
  public:
    void Attach(Connection& connection) {
        const std::lock_guard lock(mutex_);
        connections_[connection.Record()] = &connection;
    }
    void Detach(Connection& connection) {
        const std::lock_guard lock(mutex_);
        connections_.erase(connection.Record());
    }
    // The connection behind the handle, or null.
    // Every entry call looks here: the connections' threads do not wait for each other.
    Connection* Find(FilterConnection connection) const {
        const std::shared_lock lock(mutex_);
        const auto found = connections_.find(connection);
        return found == connections_.end() ? nullptr : found->second;
    }

  private:
    mutable std::shared_mutex mutex_;
    std::map<FilterConnection, Connection*> connections_;
};

}  // namespace qnd
