#pragma once

// Tells the node's services when a memory card or stick comes or goes. The PC build has no
// removable media to watch: the notification exists for the start-up and never fires.
class RemovableMediaNotification {
public:
    static RemovableMediaNotification& instance();
    bool isWatching() const { return false; }

private:
    RemovableMediaNotification() = default;
};
