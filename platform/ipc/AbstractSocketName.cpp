// AbstractSocketName: the hash, the user-scoped names and the abstract addresses.
#include "platform/ipc/AbstractSocketName.h"

#include "platform/OSPaths.h"
#include "platform/ipc/EditorLinkFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>

std::string HashText(const std::string& text)
{
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    // Sixteen hex digits plus the zero snprintf writes after them.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

std::string UserScopedSocketName(const std::string& name)
{
    // For name "x" and user id 1000 this gives "x/1000/" followed by the folder's sixteen-digit
    // hash.
    return name + "/" + std::to_string(getuid()) + "/" + HashText(UserDataFolder());
}

std::string EditorSocketName()
{
    return UserScopedSocketName(kEditorWindowTitle);
}

socklen_t MakeAbstractAddress(const std::string& name, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // One byte of sun_path is kept for the leading zero that puts the name in the abstract
    // namespace; memset has already written it.
    const size_t room = sizeof(address.sun_path) - 1;
    const size_t length = name.size() < room ? name.size() : room;
    std::memcpy(address.sun_path + 1, name.data(), length);
    // The length counts the leading zero and the name but no terminator, since abstract names are
    // matched byte for byte.
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
}
