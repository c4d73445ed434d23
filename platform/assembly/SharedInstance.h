#pragma once

// The slot behind a process-wide `X::shared()`: whoever assembles the device installs the instance it built; the
// objects themselves never build one from the environment. Reading an empty slot is a wiring fault, so it stops
// the program with the type's name instead of running on a half-built device.
#include <QtGlobal>
#include <atomic>

template <typename T> class SharedInstance
{
public:
    static void install(T* instance) { slot().store(instance); }
    [[nodiscard]] static bool isInstalled() { return slot().load() != nullptr; }
    [[nodiscard]] static T& get(const char* typeName)
    {
        T* const instance = slot().load();
        if (!instance)
            qFatal("%s::shared() was used before the device was assembled", typeName);
        return *instance;
    }

private:
    static std::atomic<T*>& slot()
    {
        static std::atomic<T*> instance{nullptr};
        return instance;
    }
};
