#pragma once

#include "netlib/app/Messages/GetDateTimeMessages.h"
#include "netlib/app/Messages/NickNameMessages.h"
#include "netlib/app/Messages/TableVersionMessages.h"
#include "netlib/common/BaseNotify.h"
#include "netlib/common/BaseRequest.h"

// The records of the commands the server answers are the client library's own, so
// the two sides cannot drift apart; these headers are records only and need
// nothing linked beyond netlib_common.
namespace server::messages {

using Pallomir::Common::BaseNotify;
using Pallomir::Common::BaseRequest;

using App::CheckNickNameNotfy;
using App::CheckNickNameRequest;
using App::FindNickNameNotify;
using App::FindNickNameRequest;
using App::GetDateTimeNotify;
using App::TableVersionCheckFullNotify;
using App::TableVersionCheckSimpleNotify;
using App::TableVersionCheckSimpleRequest;
using App::TableVersionPatchNotify;
using App::TableVersionPatchRequest;
using App::VersionTable;

}  // namespace server::messages
