#include "Base/ZEBGeneral/Source/DataBaseTableItem.h"

#include "Base/ZEBBasic/Source/AssertHandler.h"

DataBaseTableItem::DataBaseTableItem(std::int32_t id_, const char* name_, std::int32_t type_,
                                     std::int32_t memType_, std::int32_t storagePlace_,
                                     std::int32_t numberOfItems_, double minValue_, double defaultValue,
                                     double maxValue_, std::int32_t configFlags_,
                                     const std::vector<double>* defaultValues_, std::uint32_t accessControl_)
    : id(id_), name(name_ != nullptr ? name_ : ""), type(type_), memType(memType_),
      storagePlace(storagePlace_), numberOfItems(numberOfItems_ > 0 ? numberOfItems_ : 1),
      minValue(minValue_), maxValue(maxValue_), configFlags(configFlags_), accessControl(accessControl_) {
    if (numberOfItems > kMaxElements) {
        ZEB_ASSERT_VALUE(numberOfItems);
        numberOfItems = kMaxElements;
    }
    if (type == DBT_DOUBLE && numberOfItems > kMaxDoubleElements) {
        ZEB_ASSERT_VALUE(numberOfItems);
        numberOfItems = kMaxDoubleElements;
    }
    if (isText()) {
        ZEB_ASSERT_FORMAT("Wrong constructor. Id: %d", id);
    }
    defaultValues.assign(static_cast<std::size_t>(numberOfItems), defaultValue);
    if (defaultValues_ != nullptr) {
        if (static_cast<std::int32_t>(defaultValues_->size()) == numberOfItems) {
            defaultValues = *defaultValues_;
        } else {
            ZEB_ASSERT_VALUE(id);
        }
    }
}

DataBaseTableItem::DataBaseTableItem(std::int32_t id_, const char* name_, std::int32_t memType_,
                                     std::int32_t storagePlace_, std::int32_t maxLength,
                                     const char* defaultText_, std::int32_t configFlags_,
                                     std::uint32_t accessControl_)
    : id(id_), name(name_ != nullptr ? name_ : ""), type(DBT_STRING), memType(memType_),
      storagePlace(storagePlace_), configFlags(configFlags_), accessControl(accessControl_) {
    if (maxLength > kMaxStringLength) {
        // Reported twice: which row, and what it asked for.
        ZEB_ASSERT_VALUE(id);
        ZEB_ASSERT_VALUE(maxLength);
        maxLength = kMaxStringLength;
    }
    if (maxLength < 0) {
        maxLength = 0;
    }
    minValue = 0;
    maxValue = maxLength;
    numberOfItems = (maxLength + 1 + 3) / 4;
    defaultText = defaultText_ != nullptr ? defaultText_ : "";
    if (static_cast<std::int32_t>(defaultText.size()) > maxLength) {
        ZEB_ASSERT_VALUE(id);
        defaultText.resize(static_cast<std::size_t>(maxLength));
    }
}

DataBaseTableItem::DataBaseTableItem(std::int32_t id_, const char* name_, std::int32_t memType_,
                                     std::int32_t storagePlace_, std::int32_t maxLength,
                                     const ZEBStringUC& defaultText_, std::int32_t configFlags_,
                                     std::uint32_t accessControl_)
    : id(id_), name(name_ != nullptr ? name_ : ""), type(DBT_WSTRING), memType(memType_),
      storagePlace(storagePlace_), configFlags(configFlags_), accessControl(accessControl_) {
    if (maxLength > kMaxWideStringLength) {
        ZEB_ASSERT_VALUE(id);
        ZEB_ASSERT_VALUE(maxLength);
        maxLength = kMaxWideStringLength;
    }
    if (maxLength < 0) {
        maxLength = 0;
    }
    minValue = 0;
    maxValue = maxLength;
    numberOfItems = (maxLength + 1 + 1) / 2;
    defaultWideText.assign(defaultText_.text(), static_cast<std::size_t>(defaultText_.length()));
    if (static_cast<std::int32_t>(defaultWideText.size()) > maxLength) {
        ZEB_ASSERT_VALUE(id);
        defaultWideText.resize(static_cast<std::size_t>(maxLength));
    }
}
