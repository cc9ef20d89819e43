#pragma once
// IPoolableObject: what a pool tells the objects it keeps.
namespace Orvane::Core {

class IPoolableObject {
public:
    virtual ~IPoolableObject() = default;
    // The object has just entered a pool.
    virtual void OnSentToPool() = 0;
    // A pooled object is being handed out again (never called on a new one).
    virtual void OnRemovedFromPool() = 0;
};

}  // namespace Orvane::Core
