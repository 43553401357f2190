#include "Base/ZEBBasic/Source/ZEBByteStuffer.h"

#include "Base/ZEBBasic/Source/AssertHandler.h"

using namespace zeb::stuffing;

namespace {
bool needsEscape(unsigned char b) {
    return b == kStart || b == kEscape || b == kEnd || b == kPlus;
}
} // namespace

int stuff(const unsigned char* payload, int length, unsigned char* frame, int frameSize) {
    if (frame == nullptr || length < 0 || (length > 0 && payload == nullptr)) {
        ZEB_ASSERT_FAILED();
        return -1;
    }
    int out = 0;
    if (out >= frameSize) {
        return -1;
    }
    frame[out++] = kStart;
    for (int i = 0; i < length; ++i) {
        const unsigned char b = payload[i];
        if (needsEscape(b)) {
            if (out >= frameSize) {
                return -1;
            }
            frame[out++] = kEscape;
        }
        if (out >= frameSize) {
            return -1;
        }
        frame[out++] = b;
    }
    if (out >= frameSize) {
        return -1;
    }
    frame[out++] = kEnd;
    return out;
}

int unstuff(const unsigned char* frame, int length, unsigned char* payload, char** rest) {
    if (frame == nullptr || length < 1 || frame[0] != kStart) {
        ZEB_ASSERT_FAILED();
        return -1;
    }
    int count = 0;
    int i = 1;
    while (i < length) {
        const unsigned char b = frame[i];
        if (b == kEnd) {
            if (rest != nullptr) {
                *rest = reinterpret_cast<char*>(const_cast<unsigned char*>(frame + i + 1));
            }
            return count;
        }
        if (b == kEscape) {
            // An escape as the last byte in range has its data byte still on the way.
            if (i + 1 >= length) {
                break;
            }
            ++i;
        }
        payload[count++] = frame[i];
        ++i;
    }
    return 0;
}
