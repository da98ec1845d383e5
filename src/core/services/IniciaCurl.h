#pragma once

namespace tarnex {

// libcurl's global set-up, once per run, before the first transfer of any service.
void inicia_curl();

}  // namespace tarnex
