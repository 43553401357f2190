#pragma once

namespace zeb::structure {

// Ownership policy of a holder that never deletes what it holds (the object belongs to
// somebody else who keeps it alive long enough).
struct NoDelete {
    template <class T> static void release(T* object) { static_cast<void>(object); }
};

// Ownership policy of a holder that deletes what it holds.
struct Delete {
    template <class T> static void release(T* object) { delete object; }
};

} // namespace zeb::structure
