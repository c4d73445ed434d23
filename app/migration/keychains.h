#pragma once

// Names one of the two keychains wherever a list or an action needs it.
enum class keychains { cloud, local };

[[nodiscard]] constexpr keychains otherKeychain(keychains chain)
{
    return chain == keychains::cloud ? keychains::local : keychains::cloud;
}

[[nodiscard]] constexpr bool isSynchronizable(keychains chain)
{
    return chain == keychains::cloud;
}
