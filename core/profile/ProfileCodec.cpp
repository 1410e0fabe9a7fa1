#include "core/profile/ProfileCodec.h"

#include <functional>
#include <type_traits>
#include <unordered_map>

#include "platform/serial/Reader.h"
#include "platform/serial/Writer.h"

namespace game {
namespace {

namespace serial = engine::serial;
using serial::TypeKind;
using serial::TypeRef;
using serial::Value;

static_assert(sizeof(int) == 4, "profile integers are 32-bit");

template <class T>
constexpr const char* kName = nullptr;
template <>
constexpr const char* kName<PlayerModel> = "PlayerModel";
template <>
constexpr const char* kName<RemoteConfig> = "RemoteConfig";
template <>
constexpr const char* kName<PlayerLevel> = "PlayerLevel";
template <>
constexpr const char* kName<PlayerCar> = "PlayerCar";
template <>
constexpr const char* kName<PlayerCustom> = "PlayerCustom";
template <>
constexpr const char* kName<DurabilityModel> = "DurabilityModel";
template <>
constexpr const char* kName<CarAdsCount> = "CarAdsCount";
template <>
constexpr const char* kName<LEVEL_MODE> = "LEVEL_MODE";
template <>
constexpr const char* kName<CAR_CUSTOM> = "CAR_CUSTOM";
template <>
constexpr const char* kName<DriveMobile> = "DriveMobile";
template <>
constexpr const char* kName<DriveDirect> = "DriveDirect";

class Encoder;
class Decoder;

template <class T>
struct Field {
  std::string name;
  TypeRef type;
  std::function<Value(const T&, Encoder&)> get;
  std::function<void(T&, const Value&, Decoder&)> set;  // never called with Absent
};

template <class T>
const std::vector<Field<T>>& Fields();

template <class T>
struct IsRecordList : std::false_type {};
template <class T>
struct IsRecordList<RecordList<T>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsRecordPtr : std::false_type {};
template <class T>
struct IsRecordPtr<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};

class Encoder {
 public:
  Encoder() { done_.reserve(256); }
  template <class T>
  serial::ObjectPtr Record(const T* record) {
    if (record == nullptr) return nullptr;
    auto& slot = done_[record];
    if (slot) return slot;
    static const serial::ClassDef& def = *ProfileSchema().FindClass(kName<T>);
    slot = std::make_shared<serial::Object>(def);
    const auto& fields = Fields<T>();
    for (size_t i = 0; i < fields.size(); ++i) slot->members[i] = fields[i].get(*record, *this);
    return slot;
  }

  template <class T>
  Value List(const RecordList<T>& items) {
    auto list = std::make_shared<serial::List>();
    list->items.reserve(items.size());
    for (const auto& item : items) list->items.push_back(Record(item.get()));
    list->version = static_cast<int32_t>(items.size());
    return list;
  }

 private:
  std::unordered_map<const void*, serial::ObjectPtr> done_;
};

class Decoder {
 public:
  Decoder() { done_.reserve(256); }
  template <class T>
  std::shared_ptr<T> Record(const serial::Object& object) {
    auto& slot = done_[&object];
    if (slot) return std::static_pointer_cast<T>(slot);
    auto record = std::make_shared<T>();
    slot = record;
    const auto& fields = Fields<T>();
    for (size_t i = 0; i < fields.size(); ++i) {
      const Value& value = object.members[i];
      if (!std::holds_alternative<serial::Absent>(value)) fields[i].set(*record, value, *this);
    }
    return record;
  }

  template <class T>
  RecordList<T> List(const Value& value) {
    RecordList<T> out;
    if (const auto* list = std::get_if<serial::ListPtr>(&value)) {
      for (const auto& item : (*list)->items) {
        if (item) out.push_back(Record<T>(*item));
      }
    }
    return out;
  }

 private:
  std::unordered_map<const serial::Object*, std::shared_ptr<void>> done_;
};

// One member of T bound to its field; the stream type follows from the C++ type.
template <class T, class M>
Field<T> Bind(const char* name, M T::*member) {
  Field<T> f{name, {}, nullptr, nullptr};
  if constexpr (std::is_same_v<M, bool> || std::is_same_v<M, int> || std::is_same_v<M, int64_t> ||
                std::is_same_v<M, float> || std::is_same_v<M, DateTime>) {
    f.type.kind = std::is_same_v<M, bool>      ? TypeKind::Bool
                  : std::is_same_v<M, int>     ? TypeKind::Int32
                  : std::is_same_v<M, int64_t> ? TypeKind::Int64
                  : std::is_same_v<M, float>   ? TypeKind::Single
                                               : TypeKind::DateTime;
    f.get = [member](const T& r, Encoder&) { return Value(r.*member); };
    f.set = [member](T& r, const Value& v, Decoder&) { r.*member = std::get<M>(v); };
  } else if constexpr (std::is_same_v<M, std::string>) {
    f.type.kind = TypeKind::String;
    f.get = [member](const T& r, Encoder&) { return Value(r.*member); };
    f.set = [member](T& r, const Value& v, Decoder&) {
      const auto* text = std::get_if<std::string>(&v);
      r.*member = text ? *text : std::string();
    };
  } else if constexpr (std::is_enum_v<M>) {
    f.type = TypeRef{TypeKind::Enum, kName<M>};
    f.get = [member](const T& r, Encoder&) { return Value(serial::EnumValue{static_cast<int32_t>(r.*member)}); };
    f.set = [member](T& r, const Value& v, Decoder&) { r.*member = static_cast<M>(std::get<serial::EnumValue>(v).value); };
  } else if constexpr (IsRecordPtr<M>::value) {
    using E = typename IsRecordPtr<M>::Element;
    f.type = TypeRef{TypeKind::Class, kName<E>};
    f.get = [member](const T& r, Encoder& e) {
      auto object = e.Record((r.*member).get());
      return object ? Value(object) : Value(serial::Null{});
    };
    f.set = [member](T& r, const Value& v, Decoder& d) {
      const auto* object = std::get_if<serial::ObjectPtr>(&v);
      r.*member = object ? d.Record<E>(**object) : nullptr;
    };
  } else if constexpr (IsRecordList<M>::value) {
    using E = typename IsRecordList<M>::Element;
    f.type = TypeRef{TypeKind::List, kName<E>};
    f.get = [member](const T& r, Encoder& e) { return e.List(r.*member); };
    f.set = [member](T& r, const Value& v, Decoder& d) { r.*member = d.List<E>(v); };
  } else {
    static_assert(std::is_same_v<M, std::optional<RecordList<PlayerCustom>>>, "unsupported member type");
    f.type = TypeRef{TypeKind::List, kName<PlayerCustom>};
    f.get = [member](const T& r, Encoder& e) { return r.*member ? e.List(*(r.*member)) : Value(serial::Null{}); };
    f.set = [member](T& r, const Value& v, Decoder& d) {
      if (std::holds_alternative<serial::Null>(v)) {
        (r.*member).reset();
      } else {
        r.*member = d.List<PlayerCustom>(v);
      }
    };
  }
  return f;
}

#define FIELD(T, name) Bind(#name, &T::name)

template <>
const std::vector<Field<RemoteConfig>>& Fields() {
  using T = RemoteConfig;
  static const std::vector<Field<T>> fields = {
      FIELD(T, UsePrimoInter),    FIELD(T, UsePrimoReward),    FIELD(T, UsePrimoBanner),
      FIELD(T, UsePrimoMrec),     FIELD(T, UsePrimoInterSplash), FIELD(T, RemoteAds),
      FIELD(T, ShowInter),        FIELD(T, InterFromLevel),    FIELD(T, InterStartFromLevel),
      FIELD(T, DurationBetweenAds), FIELD(T, TimeFirstInter),  FIELD(T, TimeLoadOpenAds),
      FIELD(T, TimeLoadNativeAds), FIELD(T, TimeLoadInter),    FIELD(T, BannerSize),
      FIELD(T, BannerSizeScale),  FIELD(T, DecreaseNativeBanner), FIELD(T, ShowLevel),
      FIELD(T, UseTutorial),      FIELD(T, PlayAtFirstTime),   FIELD(T, LevelRate),
      FIELD(T, BonusRate),        FIELD(T, LevelAdsBonus),     FIELD(T, LogLevelDetail),
      FIELD(T, FirstExam),        FIELD(T, UseTimeUp),         FIELD(T, TimeUpValue),
      FIELD(T, TimeUpExtra),      FIELD(T, UseBestTime),       FIELD(T, MaxRevive),
      FIELD(T, MaxCrash),         FIELD(T, CheckAngle),        FIELD(T, AutoGas),
      FIELD(T, AutoBrake),        FIELD(T, AutoPark),          FIELD(T, TimeAutoCloseAge),
      FIELD(T, TimeShowCloseAge), FIELD(T, OpenWord),          FIELD(T, Plaza),
      FIELD(T, DrivingTest),      FIELD(T, PoliceChase),
  };
  return fields;
}

template <>
const std::vector<Field<PlayerLevel>>& Fields() {
  using T = PlayerLevel;
  static const std::vector<Field<T>> fields = {
      FIELD(T, levelId),     FIELD(T, levelTime), FIELD(T, collectedCoin), FIELD(T, currentTime),
      FIELD(T, bestTime),    FIELD(T, currentStar), FIELD(T, firstTime),   FIELD(T, unlock),
      FIELD(T, current),     FIELD(T, score),     FIELD(T, Mode),
  };
  return fields;
}

template <>
const std::vector<Field<PlayerCar>>& Fields() {
  using T = PlayerCar;
  static const std::vector<Field<T>> fields = {
      FIELD(T, carId), FIELD(T, carLevel), FIELD(T, speedLevel), FIELD(T, steerLevel), FIELD(T, brakeLevel),
      FIELD(T, color), FIELD(T, wheel),    FIELD(T, tire),       FIELD(T, carCusom),
  };
  return fields;
}

template <>
const std::vector<Field<PlayerCustom>>& Fields() {
  static const std::vector<Field<PlayerCustom>> fields = {FIELD(PlayerCustom, carId), FIELD(PlayerCustom, itemId)};
  return fields;
}

template <>
const std::vector<Field<DurabilityModel>>& Fields() {
  static const std::vector<Field<DurabilityModel>> fields = {FIELD(DurabilityModel, ID),
                                                             FIELD(DurabilityModel, carDuration)};
  return fields;
}

template <>
const std::vector<Field<CarAdsCount>>& Fields() {
  static const std::vector<Field<CarAdsCount>> fields = {FIELD(CarAdsCount, carId), FIELD(CarAdsCount, currentAds)};
  return fields;
}

template <>
const std::vector<Field<PlayerModel>>& Fields() {
  using T = PlayerModel;
  static const std::vector<Field<T>> fields = {
      FIELD(T, sound),
      FIELD(T, music),
      FIELD(T, quality),
      FIELD(T, vibrate),
      FIELD(T, currentLang),
      FIELD(T, currentInstructor),
      FIELD(T, driveDirect),
      FIELD(T, driveType),
      FIELD(T, sensitivity),
      FIELD(T, useMPH),
      FIELD(T, currentCar),
      FIELD(T, currentLevel),
      FIELD(T, currentMode),
      FIELD(T, currentColor),
      FIELD(T, currentWheel),
      FIELD(T, currentTire),
      FIELD(T, currentSpoiler),
      FIELD(T, unlockLevel),
      FIELD(T, currentPlayerLevel),
      FIELD(T, currentExp),
      FIELD(T, currentSubdayAds),
      FIELD(T, subdayDate),
      FIELD(T, chooseLang),
      FIELD(T, chooseAge),
      FIELD(T, firstStart),
      FIELD(T, firstPlay),
      FIELD(T, firstControl),
      FIELD(T, showedTutorialExam),
      FIELD(T, showedTutorialPlaza),
      FIELD(T, showedTutorialOpenWorld),
      FIELD(T, firstClearAcademy),
      FIELD(T, firstClearPlaza),
      FIELD(T, firstRepairTut),
      FIELD(T, firstBrake),
      FIELD(T, guideStep),
      FIELD(T, dayLogin),
      FIELD(T, dailyReward),
      FIELD(T, doubleCoin),
      FIELD(T, age),
      FIELD(T, currentGold),
      FIELD(T, currentGem),
      FIELD(T, lastLogin),
      FIELD(T, lastClaim),
      FIELD(T, lastDailyClaim),
      FIELD(T, remoteConfig),
      FIELD(T, showRate),
      FIELD(T, dailyRewardShow),
      FIELD(T, completeCount),
      FIELD(T, failCount),
      FIELD(T, finishMap1),
      FIELD(T, levelData),
      FIELD(T, listCar),
      FIELD(T, listColor),
      FIELD(T, listWheel),
      FIELD(T, listTire),
      FIELD(T, listSpoiler),
      FIELD(T, listDuration),
      FIELD(T, listAdsCount),
      FIELD(T, version),
      FIELD(T, currentLevelTaxi),
  };
  return fields;
}

#undef FIELD

template <class T>
void AddClass(serial::Schema& schema) {
  std::vector<serial::MemberDef> members;
  for (const auto& f : Fields<T>()) members.push_back({f.name, f.type});
  schema.AddClass(kName<T>, std::move(members));
}

}  // namespace

const serial::Schema& ProfileSchema() {
  static const serial::Schema schema = [] {
    serial::Schema s{std::string(kProfileLibrary)};
    for (const char* name : {kName<LEVEL_MODE>, kName<CAR_CUSTOM>, kName<DriveMobile>, kName<DriveDirect>}) {
      s.AddEnum(name);
    }
    AddClass<PlayerModel>(s);
    AddClass<RemoteConfig>(s);
    AddClass<PlayerLevel>(s);
    AddClass<PlayerCar>(s);
    AddClass<PlayerCustom>(s);
    AddClass<DurabilityModel>(s);
    AddClass<CarAdsCount>(s);
    return s;
  }();
  return schema;
}

serial::ObjectPtr ProfileToGraph(const PlayerModel& model) {
  Encoder encoder;
  return encoder.Record(&model);
}

std::shared_ptr<PlayerModel> ProfileFromGraph(const serial::Object& root) {
  Decoder decoder;
  auto model = decoder.Record<PlayerModel>(root);
  const int config = root.type->IndexOf("remoteConfig");
  if (std::holds_alternative<serial::Absent>(root.members[static_cast<size_t>(config)])) model->remoteConfig = nullptr;
  return model;
}

std::string EncodeProfile(const PlayerModel& model) {
  return serial::WriteStream(*ProfileToGraph(model), ProfileSchema());
}

std::shared_ptr<PlayerModel> DecodeProfile(std::string_view bytes) {
  return ProfileFromGraph(*serial::ReadStream(bytes, ProfileSchema(), kName<PlayerModel>));
}

}  // namespace game
