#pragma once

// The outside services a game plugs into the kit, before setupWithWindow: the registry
// (platform::services::Services, whose setters install a game's own store, Facebook and Google
// sign-in clients, analytics, ad-conversion reporter and attribution tracker), the interfaces
// each one implements, and the sandbox store a game without a real store installs, told which
// products it sells with setProducts. The payment calls and the payment callback are the
// facade's (<orvek/Kit.h>).

#include "platform/services/AdConversionReporter.h"
#include "platform/services/Analytics.h"
#include "platform/services/AttributionTracker.h"
#include "platform/services/FacebookClient.h"
#include "platform/services/GoogleSignInClient.h"
#include "platform/services/Payment.h"
#include "platform/services/PaymentTransaction.h"
#include "platform/services/PaymentTransactionObserver.h"
#include "platform/services/Product.h"
#include "platform/services/ProductsRequest.h"
#include "platform/services/ProductsResponse.h"
#include "platform/services/QueuedStore.h"
#include "platform/services/SandboxStore.h"
#include "platform/services/Services.h"
#include "platform/services/Store.h"
