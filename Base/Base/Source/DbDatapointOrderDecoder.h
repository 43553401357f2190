#pragma once

// Lets the datapoint servers of the framework read the database's change-notice mails
// (DbParamOrder). Node start-up calls it once, next to installDbParamOrderSender().
void installDbDatapointOrderDecoder();
