// Serializable: a record whose one operation moves each of its fields, in a fixed order,
// between itself and a SerialStream; the same operation loads, saves and measures.
#pragma once

class SerialStream;

class Serializable {
public:
    virtual ~Serializable() = default;
    // Moves the fields through the stream in its direction; negative means failure. The base
    // form has nothing to move and fails.
    virtual int serialize(SerialStream& stream);
};
