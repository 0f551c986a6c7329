// AbstractSocketName: abstract-namespace socket names scoped to the user and the user data folder.
#pragma once

#include <string>
#include <sys/socket.h>
#include <sys/un.h>

// FNV-1a (64 bits) of the text as sixteen lower-case hexadecimal digits.
std::string HashText(const std::string& text);

// name + "/" + the user id + "/" + the hash of the user data folder: programs that share a data folder
// meet under it, tests that give each run its own data folder never meet each other.
std::string UserScopedSocketName(const std::string& name);

// The name the external editor listens on and the engine connects to.
std::string EditorSocketName();

// The address of the name in the abstract namespace (a zero byte, then the name, cut to fit): nothing on
// disk, gone with the process. Returns the address length.
socklen_t MakeAbstractAddress(const std::string& name, sockaddr_un& address);
