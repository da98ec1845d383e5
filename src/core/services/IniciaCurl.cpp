#include "core/services/IniciaCurl.h"

#include <curl/curl.h>
#include <mutex>

namespace tarnex {

void inicia_curl() {
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace tarnex
