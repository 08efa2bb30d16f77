// The recording server is built from its own folder's source into each suite that drives it;
// test programs are one per folder, so this suite compiles it here.
#include "integration/client/RecordingServer.cpp"
