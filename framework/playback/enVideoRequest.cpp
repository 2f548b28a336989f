/*
 * Makes the single request on first use and keeps it.
 */
#include "framework/playback/enVideoRequest.h"

enVideoRequest& enVideoRequest::instance()
{
    static enVideoRequest* request = new enVideoRequest;
    return *request;
}
