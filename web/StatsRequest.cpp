// StatsRequest: the queued statistics request record.
#include "web/StatsRequest.h"

StatsRequest::StatsRequest() {
    url.clear();
    profileName.clear();
    packageName.clear();
}

StatsRequest::~StatsRequest() {
    url.clear();
    profileName.clear();
    packageName.clear();
}
