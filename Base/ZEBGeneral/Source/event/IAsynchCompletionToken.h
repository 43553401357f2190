#pragma once

namespace zeb::events {

// Names a piece of asynchronous work, so that its completion report can be matched with it.
class IAsynchCompletionToken {
public:
    virtual ~IAsynchCompletionToken() = default;
};

} // namespace zeb::events
