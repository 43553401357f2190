#pragma once

// Leaves a marker file named after the current time in the crash-dump folder of the data
// disk, so that a crash can be found after the node has restarted. Without a data disk it
// does nothing.
void writeCrashMarker();
