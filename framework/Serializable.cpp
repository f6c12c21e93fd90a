// The base form of Serializable: a record with nothing to move.
#include "framework/Serializable.h"

int Serializable::serialize(SerialStream&) {
    return -1;
}
