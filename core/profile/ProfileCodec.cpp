#include "core/profile/ProfileCodec.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "platform/serial/Reader.h"
#include "platform/serial/Writer.h"

namespace core {

namespace {

namespace serial = platform::serial;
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

template <class T>
struct Field {
  const char* name;
  TypeRef type;
  void (*get)(const T&, serial::MemberOut&);
  void (*set)(T&, const serial::MemberValue&);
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
template <class P>
struct MemberOf;
template <class T, class M>
struct MemberOf<M T::*> {
  using Owner = T;
  using Type = M;
};

// A list as the builder makes it: moved into the first member that takes it, copied into any
// other member that refers to the same list.
template <class T>
struct BuiltList {
  RecordList<T> items;
  const RecordList<T>* movedTo = nullptr;

  void Into(RecordList<T>& member) {
    if (movedTo != nullptr) {
      member = *movedTo;
    } else {
      member = std::move(items);
      movedTo = &member;
    }
  }
};

// One member bound to its field; the stream type follows from the C++ type. A float that is not
// finite or lies outside its range takes the field's default as it is read (a flipped bit must not
// turn a volume into infinity); the file keeps its format. Integers are kept as stored: the code
// that uses one as an index checks it first.
struct FloatRange {
  float lo;
  float hi;
};
constexpr FloatRange kAnyFloat{-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
constexpr FloatRange kVolume{0, 1};
constexpr FloatRange kDurability{0, 100};
constexpr FloatRange kSeconds{0, 1e9f};

template <auto member, const FloatRange* range = &kAnyFloat>
Field<typename MemberOf<decltype(member)>::Owner> Bind(const char* name) {
  using T = typename MemberOf<decltype(member)>::Owner;
  using M = typename MemberOf<decltype(member)>::Type;
  using Out = serial::MemberOut;
  using In = serial::MemberValue;
  Field<T> f{name, {}, nullptr, nullptr};
  if constexpr (std::is_same_v<M, bool> || std::is_same_v<M, int> || std::is_same_v<M, int64_t>) {
    f.type.kind = std::is_same_v<M, bool> ? TypeKind::Bool : std::is_same_v<M, int> ? TypeKind::Int32 : TypeKind::Int64;
    f.get = [](const T& r, Out& o) { o.number = r.*member; };
    f.set = [](T& r, const In& v) { r.*member = static_cast<M>(v.number); };
  } else if constexpr (std::is_same_v<M, float>) {
    f.type.kind = TypeKind::Single;
    f.get = [](const T& r, Out& o) { o.single = r.*member; };
    f.set = [](T& r, const In& v) {
      const bool usable = std::isfinite(v.single) && v.single >= range->lo && v.single <= range->hi;
      r.*member = usable ? v.single : T{}.*member;
    };
  } else if constexpr (std::is_same_v<M, DateTime>) {
    f.type.kind = TypeKind::DateTime;
    f.get = [](const T& r, Out& o) { o.date = r.*member; };
    f.set = [](T& r, const In& v) { r.*member = v.date; };
  } else if constexpr (std::is_same_v<M, std::string>) {
    f.type.kind = TypeKind::String;
    f.get = [](const T& r, Out& o) { o.text = r.*member; };
    f.set = [](T& r, const In& v) { r.*member = serial::DecodeUtf8(v.text); };  // null: ""
  } else if constexpr (std::is_enum_v<M>) {
    f.type = TypeRef{TypeKind::Enum, kName<M>};
    f.get = [](const T& r, Out& o) { o.number = static_cast<int32_t>(r.*member); };
    f.set = [](T& r, const In& v) { r.*member = static_cast<M>(v.number); };
  } else if constexpr (IsRecordPtr<M>::value) {
    using E = typename IsRecordPtr<M>::Element;
    f.type = TypeRef{TypeKind::Class, kName<E>};
    f.get = [](const T& r, Out& o) {
      o.object = (r.*member).get();
      o.null = o.object == nullptr;
    };
    f.set = [](T& r, const In& v) { r.*member = v.null ? nullptr : std::static_pointer_cast<E>(*v.object); };
  } else if constexpr (IsRecordList<M>::value) {
    using E = typename IsRecordList<M>::Element;
    f.type = TypeRef{TypeKind::List, kName<E>};
    f.get = [](const T& r, Out& o) { o.object = &(r.*member); };
    f.set = [](T& r, const In& v) {
      if (v.null) {
        (r.*member).clear();
      } else {
        static_cast<BuiltList<E>*>(v.object->get())->Into(r.*member);
      }
    };
  } else {
    static_assert(std::is_same_v<M, std::optional<RecordList<PlayerCustom>>>, "unsupported member type");
    f.type = TypeRef{TypeKind::List, kName<PlayerCustom>};
    f.get = [](const T& r, Out& o) {
      o.null = !(r.*member).has_value();
      if (!o.null) o.object = &*(r.*member);
    };
    f.set = [](T& r, const In& v) {
      if (v.null) {
        (r.*member).reset();
      } else {
        static_cast<BuiltList<PlayerCustom>*>(v.object->get())->Into((r.*member).emplace());
      }
    };
  }
  return f;
}

#define FIELD(T, name) Bind<&T::name>(#name)
#define FIELD_IN(T, name, range) Bind<&T::name, &range>(#name)

template <>
const std::vector<Field<RemoteConfig>>& Fields() {
  using T = RemoteConfig;
  static const std::vector<Field<T>> fields = {
      FIELD(T, UsePrimoInter),
      FIELD(T, UsePrimoReward),
      FIELD(T, UsePrimoBanner),
      FIELD(T, UsePrimoMrec),
      FIELD(T, UsePrimoInterSplash),
      FIELD(T, RemoteAds),
      FIELD(T, ShowInter),
      FIELD(T, InterFromLevel),
      FIELD(T, InterStartFromLevel),
      FIELD(T, DurationBetweenAds),
      FIELD(T, TimeFirstInter),
      FIELD(T, TimeLoadOpenAds),
      FIELD(T, TimeLoadNativeAds),
      FIELD(T, TimeLoadInter),
      FIELD(T, BannerSize),
      FIELD(T, BannerSizeScale),
      FIELD(T, DecreaseNativeBanner),
      FIELD(T, ShowLevel),
      FIELD(T, UseTutorial),
      FIELD(T, PlayAtFirstTime),
      FIELD(T, LevelRate),
      FIELD(T, BonusRate),
      FIELD(T, LevelAdsBonus),
      FIELD(T, LogLevelDetail),
      FIELD(T, FirstExam),
      FIELD(T, UseTimeUp),
      FIELD(T, TimeUpValue),
      FIELD(T, TimeUpExtra),
      FIELD(T, UseBestTime),
      FIELD(T, MaxRevive),
      FIELD(T, MaxCrash),
      FIELD(T, CheckAngle),
      FIELD(T, AutoGas),
      FIELD(T, AutoBrake),
      FIELD(T, AutoPark),
      FIELD(T, TimeAutoCloseAge),
      FIELD(T, TimeShowCloseAge),
      FIELD(T, OpenWord),
      FIELD(T, Plaza),
      FIELD(T, DrivingTest),
      FIELD(T, PoliceChase),
  };
  return fields;
}

template <>
const std::vector<Field<PlayerLevel>>& Fields() {
  using T = PlayerLevel;
  static const std::vector<Field<T>> fields = {
      // clang-format off
      FIELD(T, levelId),  FIELD_IN(T, levelTime, kSeconds), FIELD(T, collectedCoin), FIELD(T, currentTime),
      FIELD(T, bestTime), FIELD(T, currentStar),            FIELD(T, firstTime),     FIELD(T, unlock),
      FIELD(T, current),  FIELD(T, score),                  FIELD(T, Mode),
      // clang-format on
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
                                                             FIELD_IN(DurabilityModel, carDuration, kDurability)};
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
      FIELD_IN(T, sound, kVolume),
      FIELD_IN(T, music, kVolume),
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

namespace {

template <class T>
const serial::ClassDef& Def() {
  static const serial::ClassDef& def = *ProfileSchema().FindClass(kName<T>);
  return def;
}

// Calls f(std::type_identity<T>{}) for the profile class T that `def` describes.
template <class F>
decltype(auto) WithClass(const serial::ClassDef& def, F&& f) {
  if (&def == &Def<PlayerLevel>()) return f(std::type_identity<PlayerLevel>{});
  if (&def == &Def<PlayerCustom>()) return f(std::type_identity<PlayerCustom>{});
  if (&def == &Def<PlayerCar>()) return f(std::type_identity<PlayerCar>{});
  if (&def == &Def<DurabilityModel>()) return f(std::type_identity<DurabilityModel>{});
  if (&def == &Def<CarAdsCount>()) return f(std::type_identity<CarAdsCount>{});
  if (&def == &Def<RemoteConfig>()) return f(std::type_identity<RemoteConfig>{});
  if (&def == &Def<PlayerModel>()) return f(std::type_identity<PlayerModel>{});
  throw std::invalid_argument("profile: " + def.name + " is not a profile class");
}

// Builds the profile classes straight from the stream (or a value graph). Members the stream
// lacks keep their new-profile values, but remoteConfig stays null unless the stream has one.
class ProfileBuilder final : public serial::Builder {
 public:
  std::shared_ptr<void> NewObject(const serial::ClassDef& def) override {
    return WithClass(def, []<class T>(std::type_identity<T>) -> std::shared_ptr<void> {
      auto record = std::make_shared<T>();
      if constexpr (std::is_same_v<T, PlayerModel>) record->remoteConfig = nullptr;
      return record;
    });
  }

  void SetMembers(void* object, const serial::ClassDef& def, const serial::MemberValue* values,
                  const uint8_t* given) override {
    WithClass(def, [&]<class T>(std::type_identity<T>) {
      T& record = *static_cast<T*>(object);
      const auto& fields = Fields<T>();
      for (size_t i = 0; i < fields.size(); ++i) {
        if (given[i]) fields[i].set(record, values[i]);
      }
    });
  }

  std::shared_ptr<void> NewList(const serial::ClassDef& element, size_t, size_t entries, int32_t) override {
    return WithClass(element, [&]<class T>(std::type_identity<T>) -> std::shared_ptr<void> {
      auto list = std::make_shared<BuiltList<T>>();
      list->items.reserve(entries);
      return list;
    });
  }

  // Null entries are dropped: the others come in order.
  void SetItem(void* list, const serial::ClassDef& element, size_t, const std::shared_ptr<void>& item) override {
    WithClass(element, [&]<class T>(std::type_identity<T>) {
      static_cast<BuiltList<T>*>(list)->items.push_back(std::static_pointer_cast<T>(item));
    });
  }
};

class ProfileSource final : public serial::Source {
 public:
  void Members(const void* object, const serial::ClassDef& def, serial::MemberOut* out) override {
    WithClass(def, [&]<class T>(std::type_identity<T>) {
      const T& record = *static_cast<const T*>(object);
      const auto& fields = Fields<T>();
      for (size_t i = 0; i < fields.size(); ++i) fields[i].get(record, out[i]);
    });
  }

  size_t ListSize(const void* list, const serial::ClassDef& element) override {
    return WithClass(element, [&]<class T>(std::type_identity<T>) { return Items<T>(list).size(); });
  }

  const void* ListItem(const void* list, const serial::ClassDef& element, size_t index) override {
    return WithClass(element,
                     [&]<class T>(std::type_identity<T>) -> const void* { return Items<T>(list)[index].get(); });
  }

  // The list's change count, as the system's list keeps it after one append per record.
  int32_t ListVersion(const void* list, const serial::ClassDef& element) override {
    return static_cast<int32_t>(ListSize(list, element));
  }

 private:
  template <class T>
  static const RecordList<T>& Items(const void* list) {
    return *static_cast<const RecordList<T>*>(list);
  }
};

}  // namespace

serial::ObjectPtr ProfileToGraph(const PlayerModel& model) {
  return serial::ReadStream(EncodeProfile(model), ProfileSchema(), kName<PlayerModel>);
}

std::shared_ptr<PlayerModel> ProfileFromGraph(const serial::Object& root) {
  ProfileBuilder builder;
  return std::static_pointer_cast<PlayerModel>(serial::BuildFromGraph(root, ProfileSchema(), builder));
}

std::string EncodeProfile(const PlayerModel& model) {
  ProfileSource source;
  return serial::WriteStream(&model, Def<PlayerModel>(), ProfileSchema(), source);
}

std::shared_ptr<PlayerModel> DecodeProfile(std::string_view bytes) {
  if (bytes.size() > kMaxProfileBytes) {
    throw serial::FormatError("the profile holds " + std::to_string(bytes.size()) + " bytes, more than the limit of " +
                              std::to_string(kMaxProfileBytes));
  }
  ProfileBuilder builder;
  return std::static_pointer_cast<PlayerModel>(serial::ReadStream(bytes, ProfileSchema(), kName<PlayerModel>, builder));
}

}  // namespace core
