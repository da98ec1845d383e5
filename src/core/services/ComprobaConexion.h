#pragma once

namespace tarnex {

// Whether the computer has a network connection that can reach the Internet: an interface that is
// up and running with an address other than loopback or link-local. False when it cannot tell.
bool HayConexionInternet();

}  // namespace tarnex
